#pragma once
// The spreadsheet window behind the Excel commands of print forms.
namespace lmw::print {
void installBlankExcel();
}  // namespace lmw::print
