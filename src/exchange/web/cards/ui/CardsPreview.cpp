#include "exchange/web/cards/ui/CardsPreview.h"

#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/report/ui/PreviewWidget.h"

static void initCardTemplates() { Q_INIT_RESOURCE(cards_templates); }

namespace lmw::web {

TFormCardsPreview::TFormCardsPreview(QWidget* parent, std::unique_ptr<report::Report> r)
    : TFormFundament(parent), report_(std::move(r)) {
  setObjectName(QStringLiteral("FormCardsPreview"));
  setWindowTitle(report_->title());
  resize(820, 900);
  auto* l = new QVBoxLayout(this);
  view_ = new report::PreviewWidget(this);
  view_->setReport(report_.get());
  l->addWidget(view_);
  FormCreate();
}

TFormCardsPreview::~TFormCardsPreview() = default;

std::unique_ptr<report::Report> LoadCardsTemplate(const QString& name) {
  initCardTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QStringLiteral(":/cards/templates/") + name + QStringLiteral(".lrx"));
  } catch (const report::TemplateError& e) {
    MesError(e.text());
    return nullptr;
  }
  return r;
}

TFormCardsPreview* PreviewCardsReport(QWidget* owner, std::unique_ptr<report::Report> r) {
  if (!r) return nullptr;
  if (!r->prepare()) {
    MesError(r->lastError());
    return nullptr;
  }
  auto* w = new TFormCardsPreview(owner, std::move(r));
  w->show();
  return w;
}

}  // namespace lmw::web
