#pragma once

#include <QStringList>

// "Обнаружены следующие ошибки:" with the problem lines, as editors and report checks show them.
QString problemsText(const QStringList &problems, const QString &closing);
