// What a terminal shows after a program's output, so a test reads the screen rather than the
// bytes: a grid `columns` wide that never scrolls. A printable UTF-8 character takes one column
// and moves the cursor on, to the next line once the last column is written (as the strictest
// terminals wrap); "\r" returns to the line's start, "\n" goes to the start of the next line (a
// pseudo-terminal sends "\r\n" anyway), "\x1b[K" clears to the line's end. Other escape
// sequences and control characters change nothing here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavos::test {

// The screen's lines that hold anything, top to bottom, without trailing blanks.
inline std::vector<std::string> ScreenLines(std::string_view bytes, std::size_t columns) {
  std::vector<std::vector<std::string>> grid(1);  // a cell holds one character; "" is blank
  std::size_t row = 0, column = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r' || byte == '\n') {
      if (byte == '\n') grid.resize(++row + 1);
      column = 0;
      ++i;
    } else if (byte == 0x1b && bytes.substr(i, 2) == "\x1b[") {
      std::size_t final = i + 2;  // parameters and intermediates, then a final byte @..~
      while (final < bytes.size() && (bytes[final] < 0x40 || bytes[final] > 0x7e)) ++final;
      if (bytes.substr(i, final + 1 - i) == "\x1b[K" && grid[row].size() > column) {
        grid[row].resize(column);
      }
      i = final + 1;
    } else if (byte < 0x20 || byte == 0x7f) {
      ++i;
    } else {
      std::size_t length = 1;
      while (i + length < bytes.size() && (bytes[i + length] & 0xC0) == 0x80) ++length;
      if (grid[row].size() <= column) grid[row].resize(column + 1);
      grid[row][column] = std::string(bytes.substr(i, length));
      i += length;
      if (++column == columns) {
        grid.resize(++row + 1);
        column = 0;
      }
    }
  }
  std::vector<std::string> lines;
  for (const std::vector<std::string>& cells : grid) {
    std::string line;
    for (const std::string& cell : cells) line += cell.empty() ? " " : cell;
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace kavos::test
