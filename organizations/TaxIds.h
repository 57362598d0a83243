#pragma once

#include <QString>

// Plausibility of an organization's INN and KPP, on the texts as stored (no trimming).
bool isInnValid(const QString &inn);
// Judges the KPP by the INN's length only: 10 characters want a 9-character KPP, 12 want none.
bool isKppValid(const QString &kpp, const QString &inn);
