#pragma once
// Puts the e-document writers behind the cash-mode invoice's hooks (its
// "Экспорт XML" items, the tax invoice and TORG-12, the journals' milk and
// water documents). Called once at start, and by tests.
namespace lmw::edoc {

void InstallEdocWriters();

}  // namespace lmw::edoc
