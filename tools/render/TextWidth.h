// Text in columns: how many columns a UTF-8 text takes on a terminal, so that a table's
// names line up in any script (a byte count would give an accented or Greek name too much
// room and a Chinese one too little).
#pragma once

#include <cstddef>
#include <string>

namespace render {

// Columns of `text`: one per character, none for a combining mark, two for a wide East
// Asian character or an emoji; a byte that is not UTF-8 counts as one.
std::size_t textColumns(const std::string& text);
// `text` followed by spaces up to `columns` columns (nothing added when it is wider).
std::string padToColumns(const std::string& text, std::size_t columns);

}  // namespace render
