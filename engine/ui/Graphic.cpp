/*
 * The rectangle is looked up on the owning object at each call; Read covers the fields Image and
 * Label share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Graphic::Read(const Fields& f) {
  f.Get("color", color);
  f.Get("raycastTarget", raycastTarget);
}

}  // namespace eng
