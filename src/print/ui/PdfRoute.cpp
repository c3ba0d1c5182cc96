/*
 * Lets the operator save a print job as a PDF file, through two callbacks given to the current
 * printer: one asks for the file, the other reports a failed write. The asking one has three
 * answers: no value in an automatic run, an empty string when the operator declines, and otherwise
 * the path.
 */
#include "print/ui/PdfRoute.h"

#include <QDir>
#include <QFileInfo>

#include "base/messages/MessageBox.h"
#include "common/ui/grids/GridExport.h"
#include "platform/printer/Printer.h"
#include "shell/start/StartKeys.h"

namespace lmw::print {

QString PdfProposedName(const QString& documentName) {
  QString name = documentName.simplified();
  // "Акт 5/7: итог." becomes "Акт 5_7_ итог.pdf".
  for (QChar& c : name)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  // Tested after the trailing dots are cut, so a name of dots alone gets the default too.
  if (name.isEmpty()) name = QStringLiteral("Документ");
  if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
  return name;
}

namespace {

std::optional<QString> pdfRouteAskFile(const printer::JobSettings& s) {
  if (shell::IsAutoRun()) return std::nullopt;
  const MsgResult r = ShowMessage({QStringLiteral("Вопрос"), QString::fromUtf8(kNoPrinterQuestion), MsgIcon::Question,
                                   MsgButtons::YesNo, MsgResult::Yes});
  if (r != MsgResult::Yes) return QString();
  const QString proposed = QDir(QDir::homePath()).filePath(PdfProposedName(s.documentName));
  QString file = AskSaveFile(nullptr, proposed);
  if (file.isEmpty()) return QString();
  // A name typed without an extension still names a PDF file.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  return file;
}

void failed(const QString& file) {
  ShowMessage({QStringLiteral("Ошибка !"),
               QStringLiteral("Не удалось записать файл %1. Документ не сохранен.").arg(QDir::toNativeSeparators(file)),
               MsgIcon::Error});
}

}  // namespace

void installPdfRoute() { printer::currentPrinter().setPdfRoute({pdfRouteAskFile, failed}); }

}  // namespace lmw::print
