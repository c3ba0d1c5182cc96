/*
 * Applies the choices of the printer settings to the running program. The switches go into the
 * shared Globals first and then into the workstation's ini file, so printing code that reads
 * Globals follows them at once; the font size goes to the shared TextPrint object and is not
 * written to the ini here.
 */
#include "print/text/PrinterSettings.h"

#include "base/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/Printer.h"
#include "print/text/TextPrint.h"
#include "shell/Config.h"

namespace lmw::print {

namespace {
const QString kService = QStringLiteral("Service");
void write(const char* key, bool value) { WorkstationIni().writeBool(kService, QString::fromLatin1(key), value); }
}  // namespace

void SetStandartPrint(bool on) {
  globals().StandartPrint = on;
  write("StandartPrint", on);
}

void SetDuplexV(bool on) {
  Globals& g = globals();
  g.DuplexPrintV = on;
  // Turning one binding off leaves the other alone. Both keys are written each time, since this
  // line may have changed the second one.
  if (on) g.DuplexPrintH = false;
  write("DuplexPrintV", g.DuplexPrintV);
  write("DuplexPrintH", g.DuplexPrintH);
}

void SetDuplexH(bool on) {
  Globals& g = globals();
  g.DuplexPrintH = on;
  if (on) g.DuplexPrintV = false;
  write("DuplexPrintV", g.DuplexPrintV);
  write("DuplexPrintH", g.DuplexPrintH);
}

void SetFRPrint(bool on) {
  Globals& g = globals();
  g.UseFRPrint = on;
  if (!on) g.UseFRPrev = false;
  write("UseFRPrint", g.UseFRPrint);
  write("UseFRPrev", g.UseFRPrev);
}

bool SetFRPrev(bool on) {
  Globals& g = globals();
  // With the engine off, asking for the preview gives false.
  g.UseFRPrev = g.UseFRPrint && on;
  write("UseFRPrint", g.UseFRPrint);
  write("UseFRPrev", g.UseFRPrev);
  return g.UseFRPrev;
}

bool SetFontSizeText(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) return false;
  TextPrint().DefSize = n;
  return true;
}

void ChoosePrinter(int index) {
  printer::Printer& p = printer::currentPrinter();
  p.setPrinterIndex(index);
  printer::makeDefaultPrinter(printer::printerNameOf(p.printerName()));
  globals().DecimalSeparator = QLatin1Char('.');
}

}  // namespace lmw::print
