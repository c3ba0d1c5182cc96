#pragma once
// A report: a template, the data sets the window answers by name, a hook run
// for every object before it prints (cross views are filled there), and the
// prepared pages: laid out once, then shown, printed and exported from the
// same page model.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/Export.h"
#include "platform/report/PageModel.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"

namespace lmw::printer {
class Printer;
}

namespace lmw::report {

class Report {
 public:
  Report();
  ~Report();

  // A template file or a Qt resource (":/..."); throws TemplateError with a
  // message naming the file.
  void load(const QString& path);
  void loadFromXml(const QByteArray& xml);  // throws TemplateError
  void setTemplate(Template t) { tmpl_ = std::move(t); }
  Template& templ() { return tmpl_; }
  const QString& title() const { return tmpl_.title; }

  void addDataSet(UserDataSet ds);  // replaces a data set of the same name
  UserDataSet* dataSet(const QString& name);
  Object* find(const QString& name) { return tmpl_.find(name); }
  Page& page(int index) { return tmpl_.pages.at(static_cast<size_t>(index)); }
  int templatePageCount() const { return static_cast<int>(tmpl_.pages.size()); }

  // Run for every object of every band each time it prints, on the copy
  // that prints: a cross view starts empty there and is filled cell by cell.
  std::function<void(Object&)> onBeforePrint;

  // Lays the report out; false with lastError() when it cannot be.
  bool prepare();
  const QString& lastError() const { return error_; }
  int pageCount() const { return prepared_.pageCount(); }
  const PreparedReport& prepared() const { return prepared_; }

  // Prints the prepared pages on the printer (the current one by default),
  // without a dialog; the job takes the report's title.
  bool print();
  bool print(printer::Printer& p);
  // Writes the prepared pages as a file of the format; false with
  // lastError() on failure.
  bool exportTo(ExportFormat format, const QString& file);

 private:
  Template tmpl_;
  std::vector<UserDataSet> dataSets_;
  PreparedReport prepared_;
  QString error_;
};

}  // namespace lmw::report
