#pragma once
// Where a paragraph breaks at blanks into lines no wider than a width: the
// same lines as trying each longer line whole. Each word's width is taken
// once, and a trial line's width is the line's so far, its blanks and the
// word. One rule for the layout and for a canvas that writes a text at once,
// so that both put its lines in the same places.
#include <cstddef>

namespace lmw::printer {

// s[0, n) (n > 0): the paragraph; blank: a blank's width. word(i, k, w)
// takes the word that starts at s[i], not a blank: its end (the next
// blank, or n) in k and its width in w, found in one pass; false to stop.
// line(a, b, w, cut) takes the line s[a, b) of width w, cut: its blanks at
// either end go; the last line is taken as it is (w < 0 where it starts
// with blanks: to be measured whole), false to stop. False where either
// stopped.
template <class Word, class Line>
bool breakAtBlanks(const char16_t* s, std::ptrdiff_t n, double width, double blank, Word&& word, Line&& line) {
  // content: the width of the line so far without its blanks at either end.
  std::ptrdiff_t start = 0, end = 0, blanks = 0, i = 0;
  double content = 0;
  bool hasContent = false;
  while (i < n) {
    std::ptrdiff_t k = i;
    double lw = 0;
    if (s[i] != u' ' && !word(i, k, lw)) return false;
    std::ptrdiff_t j = k;
    while (j < n && s[j] == u' ') ++j;
    const bool letters = k > i;
    const double trial = !letters ? content : hasContent ? content + double(blanks) * blank + lw : lw;
    if (end > start && trial > width) {
      if (!line(start, end, hasContent ? content : 0, true)) return false;
      start = i;
      content = lw;
      hasContent = letters;
    } else {
      content = trial;
      hasContent = hasContent || letters;
    }
    end = j;
    blanks = j - k;
    i = j;
  }
  if (s[end - 1] == u' ') return line(start, end, hasContent ? content : 0, true);
  return line(start, end, s[start] == u' ' ? -1 : content, false);
}

}  // namespace lmw::printer
