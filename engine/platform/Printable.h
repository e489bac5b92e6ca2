#pragma once
// Messages that quote a broken file (a table cell, a parser's "last read" excerpt, a stored
// text) must not pass its raw bytes to the terminal: a control character could rewrite the
// console or fake a line of its own, and invalid UTF-8 garbles it. Printable keeps valid
// UTF-8 text as it is and writes every other byte as an escape (\n, \r, \t, \xHH).

#include <string>
#include <string_view>

namespace eng {

std::string Printable(std::string_view text);

}  // namespace eng
