#pragma once

#include <QList>
#include <QString>

class TDM;

// Searches of the territory (OKATO/OKTMO) and OKOGU classifiers of the service database for the pickers.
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

struct Okogu
{
    int id = 0;
    int section = 0;
    QString positionCode, name, shortName, caption;
};

// `section` 0 means every section; `codePrefix` is matched at the start of the position code, letter case counting.
QList<Okogu> okogu(TDM &dm);
QList<Okogu> okogu(TDM &dm, int section, const QString &codePrefix);

} // namespace ClassifierSearch
