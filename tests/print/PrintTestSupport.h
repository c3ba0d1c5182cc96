#pragma once
// What the printing tests share: the poppler tools over a printed PDF, and a
// backend with one recording printer.
#include <QFontMetricsF>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"

namespace lmw::test {

// What a command-line tool printed.
inline QString tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class RecordingPrinters : public printer::Backend {
 public:
  explicit RecordingPrinters(double ppi = 300)
      : port(std::make_shared<printer::RecordingPort>(QStringLiteral("Rec"), QString(), ppi)) {}
  std::shared_ptr<printer::RecordingPort> port;
  std::vector<std::shared_ptr<printer::PrinterPort>> printers() override { return {port}; }
};

}  // namespace lmw::test
