/*
 * Finds the program folder (ORVANEL_HOME made absolute when set, otherwise the executable's
 * folder) and the helper programs, which are looked for first in that folder and then beside the
 * executable. The name of the first existing executable is returned, or a French sentence naming
 * every folder that was searched.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString programFolder() {
    const QString home = qEnvironmentVariable("ORVANEL_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString& name) { return QDir(programFolder()).filePath(name); }

QStringList helperProgramPlaces(const QString& name) {
    QStringList places = {programFile(name), QDir(QCoreApplication::applicationDirPath()).filePath(name)};
    // When ORVANEL_HOME is unset, or names the executable's folder in the same form, both entries
    // are the same string and only one is kept, so the missing-helper message names that folder
    // once.
    places.removeDuplicates();
    return places;
}

QString helperProgram(const QString& name) {
    for (const QString& path : helperProgramPlaces(name))
        if (const QFileInfo file(path); file.isFile() && file.isExecutable()) return path;
    return QString();
}

QString helperProgramMissing(const QString& name) {
    QStringList folders;
    for (const QString& path : helperProgramPlaces(name))
        folders << QStringLiteral("« %1 »").arg(QFileInfo(path).path());
    return QStringLiteral("Le programme « %1 » est introuvable (cherché dans %2).")
        .arg(name, folders.join(QStringLiteral(" puis dans ")));
}

}  // namespace platform
