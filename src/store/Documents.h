#pragma once
// Goods documents in the store: a header in the header file owns the lines
// bp+1 .. ep of the paired lines file; record bp is the placeholder line.
#include <vector>

#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

// Fills the placeholder line that heads every document's line block.
void InitNulTl(Prihod_2& Line);

// Appends a new document: the placeholder and the lines at the end of the
// lines file (rows without a number get (bp + i) mod 16384), then the header
// with bp, ep, the operator and the time of saving. Returns the header's
// record number.
template <class H>
qint64 AppendDocument(TypedFile<H>& headers, TypedFile<Prihod_2>& lines, H& header, std::vector<Prihod_2>& rows);

// Refuses a header whose bp or ep lies outside the lines file (a broken or
// foreign header): raises fs::IoError naming the document by its number.
void checkLineBlock(const TypedFile<Prihod_2>& lines, int32_t number, int32_t bp, int32_t ep);

// The document's lines (records bp+1 .. ep).
template <class H>
std::vector<Prihod_2> ReadDocumentLines(TypedFile<Prihod_2>& lines, const H& header) {
  const int32_t bp = header.bp(), ep = header.ep();
  if (ep <= bp) return {};
  checkLineBlock(lines, header.n(), bp, ep);
  return lines.readMany(int64_t(bp) + 1, int64_t(ep) - bp);
}

// Writes the placeholder and the lines from the current end of the lines
// file; answers bp and ep.
void appendLineBlock(TypedFile<Prihod_2>& lines, std::vector<Prihod_2>& rows, int32_t& bp, int32_t& ep);
// Sets the operator and the time of saving on a header (both fields where a
// header kind has them).
void stampHeader(Naklad_1& h);
void stampHeader(Prihod_1& h);
void stampHeader(Vdok_1& h);
void stampHeader(Work_1& h);

// As AppendDocument, with the header written as the caller stamped it (an
// editor's save keeps the header's own operator, time and count of postings).
template <class H>
qint64 AppendDocumentAsIs(TypedFile<H>& headers, TypedFile<Prihod_2>& lines, H& header, std::vector<Prihod_2>& rows) {
  int32_t bp = 0, ep = 0;
  appendLineBlock(lines, rows, bp, ep);
  header.setBp(bp);
  header.setEp(ep);
  return headers.append(header);
}

template <class H>
qint64 AppendDocument(TypedFile<H>& headers, TypedFile<Prihod_2>& lines, H& header, std::vector<Prihod_2>& rows) {
  stampHeader(header);
  return AppendDocumentAsIs(headers, lines, header, rows);
}

}  // namespace lmw
