// Blocks of cell texts as plain text: the grid's clipboard and the command-line tool's
// matrix reader both read and write them through these two routines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using TCellBlock = std::vector<std::vector<std::string>>;

// Splits a block of text into rows of cell texts.
//
// Lines are rows: the text is split at "\n", and a "\r" just before a "\n" is dropped.
// A final line end adds no row; every other line, even an empty one, is a row, so row k
// (from 0) is line k + 1. The empty text has no rows.
//
// The cell separator is chosen once for the whole text: the tab when the text holds one,
// else ";" when it holds one, else "," when it holds one. With such a separator each
// line is cut at every separator and each piece stands as it is, blanks included (an
// empty line is one empty cell). Without any of them, cells are the runs of characters
// between runs of spaces; leading and trailing spaces are ignored, so an empty or blank
// line is a row without cells.
TCellBlock SplitCellBlock(std::string_view text);

// The separator SplitCellBlock chooses for `text`: '\t', ';' or ',', or 0 for runs of
// spaces. A character earlier in that list, anywhere in the text, wins over the later ones.
char CellSeparatorOf(std::string_view text);

// Appends the cells of one line (its line end already removed) to `cells`, split as
// SplitCellBlock splits every line of a text whose separator is `separator` (0 for runs
// of spaces). The cells view `line`.
void SplitCellLine(std::string_view line, char separator, std::vector<std::string_view>& cells);

// The block as tab-separated lines, each line ended by "\n".
std::string JoinCellBlock(const TCellBlock& block);
