#pragma once
// A report's text in the temporary folder through the shared report file
// (the selection headings write to it too), closed on every way out.
#include <QString>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"

namespace lmw::reports {

struct RepTextOut {
  TextReportFile& f = RepTextFile();
  explicit RepTextOut(const QString& name) {
    f.assign(globals().DirTemp + QLatin1Char('/') + name);
    f.rewrite();
  }
  // The close may report the print's last failed write; it stays quiet
  // while another error unwinds.
  ~RepTextOut() noexcept(false) { f.close(); }
  RepTextOut(const RepTextOut&) = delete;
  RepTextOut& operator=(const RepTextOut&) = delete;
  void operator()(const QString& s = QString()) { f.writeLine(s); }
};

}  // namespace lmw::reports
