/*
 * Prepares a printable report from a list of price tags. MakeTagReport loads the template chosen
 * by TagTemplate, and the report then asks for its fields record by record, which TagValue
 * answers.
 */
#include "exchange/handhelds/channels/PriceTags.h"

#include <cstdlib>

#include "platform/report/Report.h"

// Kept outside the namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void initChannelTemplates() { Q_INIT_RESOURCE(channels_templates); }

namespace lmw::reps {

QString TagTemplate(int kind) {
  // The second and third items of the list print crossed over.
  static const char* names[] = {"FRRep02", "FRRep04", "FRRep03", "FRRep05"};
  if (kind < 0 || kind > 3) return {};
  return QStringLiteral(":/reps/templates/") + QLatin1String(names[kind]) + QStringLiteral(".lrx");
}

// "3" and "-3" both give 3, while "0", "abc" and an empty text give 1.
int TagCopies(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n != 0 ? std::abs(n) : 1;
}

QString TagValue(const TListCenElem& tag, const QString& var) {
  if (var == QLatin1String("Name")) return tag.RecL.Name();
  if (var == QLatin1String("BarCode")) return tag.RecL.Prim().trimmed();
  if (var == QLatin1String("Cen")) return QString::asprintf("%8.2f", tag.RecL.Cen());
  return {};
}

std::unique_ptr<report::Report> MakeTagReport(const std::vector<TListCenElem>& tags, int kind, int one, int count,
                                              QString* error) {
  const QString file = TagTemplate(kind);
  // A negative one stands for the whole list; otherwise it is an index that must lie within the
  // list, with at least one copy.
  if (file.isEmpty() || (one >= 0 && (one >= int(tags.size()) || count < 1))) {
    if (error) *error = QStringLiteral("Нечего печатать");
    return nullptr;
  }
  initChannelTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(file);
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  const int n = one >= 0 ? count : int(tags.size());
  // The callback holds tags by reference, so the caller's vector must outlive the returned report.
  // With one = 2 and count = 5, all five records read tags[2].
  r->addDataSet({QStringLiteral("DataSet"), n, [&tags, one](int rec, const QString& var, QVariant& v) {
                   const size_t i = size_t(one >= 0 ? one : rec);
                   v = i < tags.size() ? TagValue(tags[i], var) : QString();
                 }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw::reps
