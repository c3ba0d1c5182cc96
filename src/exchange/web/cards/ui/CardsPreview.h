#pragma once
// The preview of a prepared report of these windows: a window of its own
// that owns the report and shows its pages (print and export from there).
#include <memory>

#include "common/ui/FormFundament.h"

namespace lmw::report {
class Report;
class PreviewWidget;
}  // namespace lmw::report

namespace lmw::web {

class TFormCardsPreview : public TFormFundament {
 public:
  TFormCardsPreview(QWidget* parent, std::unique_ptr<report::Report> r);
  ~TFormCardsPreview() override;
  report::Report* report() const { return report_.get(); }

 private:
  std::unique_ptr<report::Report> report_;
  report::PreviewWidget* view_ = nullptr;
};

// The template of the card windows' resources, loaded; null with the
// error's text shown.
std::unique_ptr<report::Report> LoadCardsTemplate(const QString& name);
// Prepares and shows it; the preview window, or null when it did not prepare.
TFormCardsPreview* PreviewCardsReport(QWidget* owner, std::unique_ptr<report::Report> r);

}  // namespace lmw::web
