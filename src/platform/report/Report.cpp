/*
 * Carries a report from template to output: a template is loaded, data sets are attached by name,
 * prepare() lays the pages out, and print() and exportTo() work from those stored pages. Both
 * refuse when there are no pages, so prepare() has to succeed first. Later changes to the
 * template's objects or to the data reach the pages at the next prepare(). Exceptions from layout
 * and export become text in error_, while those from loading pass to the caller.
 */
#include "platform/report/Report.h"

#include "platform/printer/PageSet.h"
#include "platform/printer/Printer.h"
#include "platform/report/Layout.h"

namespace lmw::report {

Report::Report() = default;
Report::~Report() = default;

void Report::load(const QString& path) { tmpl_ = loadTemplate(path); }

void Report::loadFromXml(const QByteArray& xml) { tmpl_ = parseTemplate(xml); }

void Report::addDataSet(UserDataSet ds) {
  for (UserDataSet& d : dataSets_) {
    if (d.name.compare(ds.name, Qt::CaseInsensitive) == 0) {
      d = std::move(ds);
      return;
    }
  }
  // Growing the vector may move its elements, so a pointer from dataSet() holds only until a new
  // name is added.
  dataSets_.push_back(std::move(ds));
}

UserDataSet* Report::dataSet(const QString& name) {
  for (UserDataSet& d : dataSets_)
    if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

bool Report::prepare() {
  error_.clear();
  prepared_.pages.clear();
  try {
    prepared_ = layoutReport(tmpl_, dataSets_, onBeforePrint);
  } catch (const TemplateError& e) {
    // TemplateError is caught ahead of its base std::exception, so its QString is taken without a
    // conversion.
    error_ = e.text();
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
  }
  if (!error_.isEmpty()) prepared_.pages.clear();
  return error_.isEmpty();
}

bool Report::print() { return print(printer::currentPrinter()); }

bool Report::print(printer::Printer& p) {
  error_.clear();
  if (prepared_.pages.empty()) {
    error_ = QStringLiteral("Отчет не подготовлен");
    return false;
  }
  p.settings.title = tmpl_.title;
  if (!printer::printPages(prepared_, p)) {
    error_ = QStringLiteral("Не удалось напечатать отчет на принтере \"%1\"").arg(p.printerName());
    return false;
  }
  return true;
}

bool Report::exportTo(ExportFormat format, const QString& file) {
  error_.clear();
  if (prepared_.pages.empty()) {
    error_ = QStringLiteral("Отчет не подготовлен");
    return false;
  }
  try {
    exportReport(prepared_, format, file, DocumentInfo{tmpl_.title, tmpl_.author, tmpl_.subject});
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

}  // namespace lmw::report
