/*
 * Turns document lines and text views into what leaves the editor: size groups, Windows-1251 text
 * and HTML files, paper copies, report exports and editor launches. Text output goes through one
 * writer that raises when a file cannot be opened or fully written, so callers need not test a
 * result. The export path is built in steps: the menu index picks the format, the format gives the
 * extension, and the settings give the folder the chooser is offered. Settings are read from
 * globals() at each call, so a change there counts from the next one.
 */
#include "docs/invoices/NaklPrintViews.h"

#include <QRegularExpression>
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Launcher.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "shell/Config.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {

void writeCp1251(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Ошибка записи файла: " + path.toStdString());
  QByteArray all;
  // CR LF is added after every line, the last included, so callers pass lines without endings of
  // their own.
  for (const QString& l : lines) all += cp::toCp1251(l) + "\r\n";
  if (f.write(all) != all.size()) throw std::runtime_error("Ошибка записи файла: " + path.toStdString());
}

struct Choice {
  const char* caption;
  report::ExportFormat format;
};
// The position is the choice number shared by the menu captions, PreviewExportFormat and
// ExportPreview. ExportPreview treats number 0 specially, so reordering the entries changes which
// one remembers its folder.
const Choice kChoices[] = {{"Экспорт в Excel", report::ExportFormat::Xlsx},
                           {"Экспорт в Calc", report::ExportFormat::Ods},
                           {"Экспорт в PDF", report::ExportFormat::Pdf},
                           {"Экспорт в CSV", report::ExportFormat::Csv},
                           {"Экспорт в Excel (XML)", report::ExportFormat::Xlsx}};

}  // namespace

// The first line of a group becomes its sample, and later lines are compared with that sample
// only. Groups keep the order in which their first lines appear.
TSizeGroups GroupBySize(const std::vector<const Prihod_2*>& lines,
                        const std::function<bool(const Prihod_2& group, const Prihod_2& line)>& same) {
  TSizeGroups r;
  for (const Prihod_2* t : lines) {
    TSizeGroup* into = nullptr;
    for (TSizeGroup& gr : r.groups)
      if (gr.tl.nn() == t->nn() && same(gr.tl, *t)) {
        into = &gr;
        break;
      }
    if (!into) {
      // Adding a group may move the vector's elements, so the pointer is taken again after the
      // push and is not kept beyond this line.
      r.groups.push_back(TSizeGroup{*t, {}});
      into = &r.groups.back();
    }
    // Two pieces of code 44 and one of code 250 in a group give K[44] = 2 and K[0] = 1, and only
    // 44 becomes a column.
    const int sc = t->size_code() >= 1 && t->size_code() <= 200 ? t->size_code() : 0;
    into->K[static_cast<size_t>(sc)] += t->kol();
  }
  // The sum runs over all groups, so one column set serves the whole table. Quantities that cancel
  // out, such as 3 and -3, give no column.
  for (int s = 1; s <= 200; ++s) {
    double sum = 0;
    for (const TSizeGroup& gr : r.groups) sum += gr.K[static_cast<size_t>(s)];
    if (sum != 0) r.sizes.push_back(s);
  }
  return r;
}

QStringList WriteViewMailFiles(const QStringList& lines) {
  const QString dir = globals().DirTemp;
  const QString txt = dir + QStringLiteral("/Документ.txt"), htm = dir + QStringLiteral("/Документ.htm");
  writeCp1251(txt, lines);
  QStringList page = {QStringLiteral("<html>"), QStringLiteral("<head>"),
                      QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
                      QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"), QStringLiteral("</head>"),
                      QStringLiteral("<body>"), QStringLiteral("<pre>")};
  // Escaping keeps "<" and "&" of the document as text; inside the pre block the browser would
  // otherwise read them as markup.
  for (const QString& l : lines) page << l.toHtmlEscaped();
  page << QStringLiteral("</pre>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  writeCp1251(htm, page);
  return {txt, htm};
}

void SaveViewLines(const QStringList& lines, const QString& path) { writeCp1251(path, lines); }

// ViewNum(12.5, 8, 2) gives "12.50" with three spaces before it. A negative d counts as 0.
QString ViewNum(double v, int w, int d) { return QString::number(v, 'f', std::max(0, d)).rightJustified(w); }
QString ViewDateTime(double t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

void WidenViewRules(QStringList& lines) {
  const QString dash = ViewRule(), equal(71, QLatin1Char('='));
  // The table: the lines between the first rule and the last.
  const qsizetype first = lines.indexOf(dash), last = lines.lastIndexOf(dash);
  qsizetype width = dash.size();
  // With no rule, or just one, the loop does not run and the width stays 71. Trailing blanks are
  // not counted, and a narrower table never shortens the rules.
  for (qsizetype i = first + 1; first >= 0 && i < last; ++i) {
    const QString& l = lines[i];
    qsizetype n = l.size();
    while (n > 0 && l[n - 1].isSpace()) --n;
    width = std::max(width, n);
  }
  // Only lines of exactly 71 characters match, so rules already widened to, say, 80 are left alone
  // by a second call.
  for (QString& l : lines)
    if (l == dash || l == equal) l = QString(width, l[0]);
}

QStringList PaperViewLines(const QStringList& lines) {
  static const QRegularExpression mark(
      QStringLiteral(" #-?\\d+# ( \\* печать-(ДА \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}|НЕТ) ?)?"));
  QStringList out;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only the first three lines are searched, so similar text further down stays. A line holding
    // nothing but the mark is dropped, while blank lines without a mark are kept.
    if (i < 3 && lines[i].contains(mark)) {
      const QString rest = QString(lines[i]).remove(mark);
      if (!rest.trimmed().isEmpty()) out << rest;
      continue;
    }
    out << lines[i];
  }
  return out;
}

QString ExtEditProgram() {
  const QString p = globals().ExtEditName.trimmed();
  return !p.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

bool OpenInOutsideEditor(const QString& file) {
  QString prog = ExtEditProgram();
  if (prog.isEmpty()) prog = qEnvironmentVariable("VISUAL").trimmed();
  if (prog.isEmpty()) prog = qEnvironmentVariable("EDITOR").trimmed();
  if (prog.isEmpty()) return proc::launcher().open(file);
  // "$EDITOR" may carry its own arguments; they are split, never run by a shell.
  QStringList args = ExtEditProgram().isEmpty() ? QProcess::splitCommand(prog) : QStringList{prog};
  if (args.isEmpty()) return proc::launcher().open(file);
  const QString program = args.takeFirst();
  return proc::launcher().start(program, args << file) > 0;
}

QStringList PreviewExportChoices() {
  QStringList out;
  for (const Choice& c : kChoices) out << QString::fromUtf8(c.caption);
  return out;
}

report::ExportFormat PreviewExportFormat(int choice) {
  // A choice outside the table falls back to PDF instead of reading past the array.
  return choice >= 0 && choice < static_cast<int>(std::size(kChoices)) ? kChoices[choice].format
                                                                        : report::ExportFormat::Pdf;
}

QString PreviewExportName(const QString& number, report::ExportFormat f) {
  return QStringLiteral("Накладная_") + number.trimmed() + report::exportExtension(f);
}

QString PreviewExportFolder() {
  const Globals& g = globals();
  const QString fallback = g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
  return report::exportFolder(WorkstationIni(), fallback);
}

QString ExportPreview(report::Report& r, int choice, const QString& number,
                      const std::function<QString(const QString& proposed)>& choose) {
  const report::ExportFormat f = PreviewExportFormat(choice);
  const QString proposed = QDir(PreviewExportFolder()).filePath(PreviewExportName(number, f));
  QString file = choose ? choose(proposed) : QString();
  // An empty answer, or no chooser at all, ends here before any folder is remembered or created.
  if (file.isEmpty()) return QString();
  // Number 4 also writes xlsx but does not remember the folder, since the test is on the choice
  // and not on the format.
  if (choice == 0) report::rememberExportFolder(WorkstationIni(), file);
  // The chosen folder may not exist yet, so it is created before the export; a failed export
  // raises with the report's own error text.
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (!r.exportTo(f, file)) throw std::runtime_error(r.lastError().toStdString());
  return file;
}

TExportMenuState ExportMenuState() {
  const Globals& g = globals();
  const bool right = shell::MayDo(shell::Deed::Export);
  TExportMenuState s;
  s.prepare = s.exportDoc = g.UseWeb && right;
  s.prepare1C = s.export1C = g.UseWeb1C && right;
  // The separator is shown only when both groups of items are, as it stands between them.
  s.separator = g.UseWeb && g.UseWeb1C && right;
  return s;
}

QStringList PrintBlankFiles(int docType, const QStringList& listPD, const QString& blnFile) {
  // For kind 4 missing files are left out and the order is kept, so the result may be empty. For
  // other kinds the one path is returned without checking that it exists.
  if (docType == 4) {
    QStringList out;
    for (const QString& f : listPD)
      if (QFileInfo::exists(f)) out << f;
    return out;
  }
  return {blnFile};
}

}  // namespace lmw
