/*
 * Keeps one icon per command-icon index in a static map that is filled on demand: the first
 * request for an index loads its drawn picture, or the neutral one, and setIcon can replace any
 * entry. of maps a keyword to an index through the command table, and otherwise through the
 * plug-in service.
 */
#include "core/CommandIcons.h"

#include "core/CommandNames.h"
#include "core/DrawnIcons.h"
#include "core/MacroFileRecord.h"
#include "core/Services.h"

#include <QMap>

namespace {
QMap<int, QIcon>& iconTable() {
    static QMap<int, QIcon> table;
    return table;
}

// The drawn picture of an index (core/icons), or the neutral one for an index without its own.
QIcon drawnIcon(int index) {
    // The name is padded to two digits: index 7 reads ":/commandicons/07".
    const QString base = QStringLiteral(":/commandicons/%1").arg(index, 2, 10, QLatin1Char('0'));
    const QIcon icon = DrawnIcon(base);
    return icon.isNull() ? DrawnIcon(QStringLiteral(":/commandicons/other")) : icon;
}
}  // namespace

QIcon CommandIcons::icon(int index) {
    // Negative indexes give a null icon and are never cached.
    if (index < 0) return {};
    auto& t = iconTable();
    auto it = t.find(index);
    if (it == t.end()) it = t.insert(index, drawnIcon(index));
    return *it;
}

void CommandIcons::setIcon(int index, const QIcon& icon) { iconTable()[index] = icon; }

int CommandIcons::of(const QString& keyword) {
    const QString k = keyword.left(TMacroFileRecord::kKeywordSize);
    const int c = CommandCase(k);
    return c ? CommandIcon(c) : Services().PluginIcon(k);
}
