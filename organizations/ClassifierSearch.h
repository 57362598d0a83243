#pragma once

#include <QList>
#include <QString>

class TDM;

// Searches of the territory (OKATO/OKTMO) classifier of the service database for the pickers.
// Typed texts are bound as values, so any text, an apostrophe or a quote included, is searched for as typed.
namespace ClassifierSearch {

struct Territory
{
    QString name, okato, oktmo;
};

enum class TerritoryField { Okato, Oktmo, Name };

// Every territory ordered by OKATO code.
QList<Territory> territories(TDM &dm);
// Territories whose `field` contains `text` anywhere, regardless of letter case, ordered by OKATO code;
// an empty text lists every territory.
QList<Territory> territories(TDM &dm, TerritoryField field, const QString &text);

} // namespace ClassifierSearch
