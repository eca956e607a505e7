// The game's texts by id, in English and Serbian.
#pragma once

namespace quonder {

constexpr int kTextCount = 60;
constexpr int kEnglishBase = 100;
constexpr int kSerbianBase = 200;

// The text with the given id; ids outside the table give "".
const char* StringById(int id);
// Text n (1 to 60) of the language whose base is stringBase (100 or 200).
const char* TextFor(int stringBase, int n);

}  // namespace quonder
