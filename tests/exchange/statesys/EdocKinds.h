#pragma once
// The rows of the cash-mode invoice's "Экспорт XML" menu, by their object
// names: the writers the program-folder table of the tax e-documents runs
// (ProgramFolderEdocKindTest), the marking writers, which need scanned codes
// and run on the folder in ProgramFolderMarkingTest, and the settings rows,
// which write no document. The window test compares the menu with them, so
// a new writer the menu reaches joins one of the lists.
#include <QStringList>

namespace lmw::test {

inline QStringList EdocKindsOfTheTable() {
  return {QStringLiteral("MunuExpXMLUPD"),     QStringLiteral("MunuExpXMLUPDEuropa"), QStringLiteral("ExpXMLSF"),
          QStringLiteral("ExpXMLSFv1"),        QStringLiteral("ExpXMLTORG12"),        QStringLiteral("ExpXMLTORG12v1"),
          QStringLiteral("MunuExpXMLUPDMilk"), QStringLiteral("MunuExpPaketXMLUPDMilk"), QStringLiteral("MunuExpXMLUKDMilk")};
}
inline QStringList EdocKindsWithMarkingCodes() {
  return {QStringLiteral("MunuExpXMLUPDMilkCode"), QStringLiteral("MunuExpXMLUPDTobacco"),
          QStringLiteral("MunuExpXMLUPDTobaccoMix"), QStringLiteral("MunuExpXMLUPDTobaccoBox")};
}
inline QStringList EdocMenuSettingsRows() {
  return {QStringLiteral("MenuOptions"), QStringLiteral("MenuOptionsEuropa"), QStringLiteral("MenuOptionsTobacco")};
}

}  // namespace lmw::test
