// The template reader: any JSON built into a live tree, with nested templates (one of them
// including itself) and children, then torn down. A broken template must be refused with a
// message, never crash or overflow the stack.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteScratch("prefabs/leaf.json", R"({"name": "leaf", "position": [1, 2, 3]})");
  fuzz::WriteScratch("prefabs/pair.json",
                     R"({"name": "pair", "children": [{"template": "prefabs/leaf"}, {"name": "b", "active": false}]})");
  fuzz::WriteScratch("prefabs/self.json", R"({"name": "self", "children": [{"template": "prefabs/self"}]})");
  eng::Resources::SetRoots({fuzz::ScratchDir()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json tmpl = nlohmann::json::parse(data, data + size, nullptr, false);
  if (tmpl.is_discarded()) return 0;
  eng::Resources::InstantiateJson(tmpl, "fuzz.json");
  eng::Scene::Current().Clear();
  return 0;
}
