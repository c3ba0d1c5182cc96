#pragma once
// What a clerk types into a document's goods list. A value the list cannot
// take is refused aloud, with its reason in the field's own name, and the
// figure the list had stays; a figure the list changes on its own (a limit
// of the operator's rights) is said too.
#include <QString>
#include <cstdint>

namespace lmw::entry {

// A number (an expression too) read with `digits` decimals; false, told,
// when the text is none.
bool Number(const QString& text, int32_t digits, const QString& field, double& v);
// A price or a sum: a number not below zero.
bool Price(const QString& text, int32_t digits, const QString& field, double& v);
// A whole number (containers); a section is a whole number from 0 to 255.
bool Whole(const QString& text, const QString& field, int32_t& v);
bool Section(const QString& text, const QString& field, uint8_t& v);
// Refuses a typed value: "Ошибка ввода данных в поле «field»: why."
void Refuse(const QString& field, const QString& why);
// A quantity the stock cannot give where quantities are controlled: told,
// naming the stock and the quantity the list keeps.
void PastStock(double typed, double stock, double kept);
// A figure the list took otherwise than typed, and why.
void Changed(const QString& field, double typed, double taken, const QString& why);

}  // namespace lmw::entry
