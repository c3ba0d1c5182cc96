/*
 * Turns one page of a document's lines into a prepared report: the bundled template is loaded, its
 * heading and slots are filled from the hub, the lines are attached as a data set and the report
 * is prepared. A failed load or prepare gives null, with the reason in error if the caller passed
 * one.
 */
#include "exchange/statesys/vet/MercuryHub.h"
#include "platform/report/Report.h"

// Q_INIT_RESOURCE must be used outside any namespace, hence this wrapper at file scope.
static void initVetTemplates() { Q_INIT_RESOURCE(vet_templates); }

namespace lmw::vet {

std::unique_ptr<report::Report> BuildVetPrint(const TMercuryHub& hub, const TRecMercuryDoc& doc,
                                              const std::vector<TRecMercuryDocItem>& lines, int page, QString* error) {
  initVetTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QStringLiteral(":/exchange/statesys/vet/templates/FRPrintQR.lrx"));
  } catch (const report::TemplateError& e) {
    if (error) *error = e.text();
    return nullptr;
  }
  if (report::Object* z = r->find(QStringLiteral("MemoZ"))) z->text = TMercuryHub::PrintHeading(doc);
  const std::vector<TMercuryHub::PrintBlock> blocks = hub.PrintBlocks(lines, page);
  // Block 0 fills Memo0 and Pict0, block 5 fills Memo5 and Pict5, so PrintBlocks must return at
  // least six blocks.
  for (int i = 0; i < 6; ++i) {
    if (report::Object* m = r->find(QStringLiteral("Memo%1").arg(i))) m->text = blocks[size_t(i)].text;
    if (report::Object* p = r->find(QStringLiteral("Pict%1").arg(i)))
      if (!blocks[size_t(i)].picture.isEmpty()) p->loadPicture(blocks[size_t(i)].picture);
  }
  // The callback holds a pointer to the caller's vector, so lines must stay alive while the report
  // can still read this data set.
  const std::vector<TRecMercuryDocItem>* all = &lines;
  r->addDataSet({QStringLiteral("FRDataSetDoc"), static_cast<int>(lines.size()),
                 [all](int rec, const QString& f, QVariant& v) {
                   if (f == QLatin1String("DocGUID") && rec >= 0 && rec < int(all->size()))
                     v = (*all)[size_t(rec)].DocGUID;
                 }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw::vet
