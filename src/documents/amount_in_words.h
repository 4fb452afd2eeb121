#pragma once

#include <QString>

#include <cstdint>

/// The rupee amount in English words, counted in crore, lakh, thousand and
/// hundred, as invoices print it under "Amount in words". The amount is
/// rounded to whole paise first, so a fraction never reads as 100 paise:
///   250.5     -> "Rupees Two Hundred Fifty and Fifty Paise Only"
///   99.996    -> "Rupees One Hundred Only"
///   0.5       -> "Rupees Zero and Fifty Paise Only"
///   0, -3     -> "Zero Rupees Only" (also anything that rounds to 0 paise)
/// An amount it cannot spell (see `spellsAmount`) gives no words at all
/// rather than words that disagree with the figure.
QString amountInWords(double amount);

/// False for an amount past 10^12 rupees or no number at all: no real bill
/// comes near, so such a total is a fault to refuse, not words to print.
bool spellsAmount(double amount);

/// A whole number in words: 0 -> "Zero", 1234567 -> "Twelve Lakh Thirty Four
/// Thousand Five Hundred Sixty Seven". A hundred crore and more count their
/// crores in the same words ("One Hundred Crore").
QString numberToIndianWords(std::uint64_t n);
