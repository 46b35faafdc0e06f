#include "ui/FileDialog.h"

#include "core/Dialogs.h"
#include "core/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QWidget>

namespace {

// The list of a file dialog (see ListFiles).
class FileList : public QSortFilterProxyModel {
public:
    FileList(QFileDialog& dialog, const QStringList& filters, const QStringList& patterns)
        : QSortFilterProxyModel(&dialog), dialog_(dialog), filters_(filters), patterns_(patterns) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        // Qt's translations leave the kind of a folder in English; the dialog's own word is translated.
        if (index.column() == 2 && files->isDir(file)) return QCoreApplication::translate("QFileDialog", "Folder");
        // Sizes and dates in the language's locale: the system's is C, for the numbers of the macros.
        if (index.column() == 1 && !files->isDir(file)) return QLocale().formattedDataSize(files->size(file));
        if (index.column() == 3) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QSortFilterProxyModel::data(index, role);
    }
    // The files sort themselves: by date, size or kind, folders first.
    void sort(int column, Qt::SortOrder order) override { QAbstractProxyModel::sort(column, order); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        const QStringList patterns = patterns_.value(filters_.indexOf(dialog_.selectedNameFilter())).split(u';');
        if (info.isDir() || !patterns.contains(kRunnableFiles) || info.isExecutable()) return true;
        for (const QString& p : patterns)
            if (p != kRunnableFiles && QDir::match(p, info.fileName())) return true;
        return false;
    }

private:
    QFileDialog& dialog_;
    QStringList filters_, patterns_;
};

}  // namespace

TFileDialog::TFileDialog(QWidget* owner, Kind kind, const QString& objectName)
    : QObject(owner), kind_(kind) {
    setObjectName(objectName);
}

bool TFileDialog::Execute() {
    if (!Services().ChooseFile(*this)) return false;
    if (kind_ == Save && !DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty())
        FileName += u'.' + DefaultExt;
    // The dialog asks before replacing a file that exists; a link that names
    // none yet would have the save make it elsewhere without a word.
    const QFileInfo chosen(FileName);
    if (kind_ == Save && chosen.isSymLink() && !chosen.exists())
        return MessageDlg(QStringLiteral("« %1 » est un lien vers « %2 », qui n'existe pas. Voulez-vous créer ce "
                                         "fichier ?")
                              .arg(FileName, chosen.symLinkTarget()),
                          MsgType::Confirmation, mbYes | mbNo, QString(), mrNo) == mrYes;
    return true;
}

void ListFiles(QFileDialog& dialog, const QStringList& filters, const QStringList& patterns) {
    auto* list = new FileList(dialog, filters, patterns);
    dialog.setProxyModel(list);
    QObject::connect(&dialog, &QFileDialog::filterSelected, list, &QSortFilterProxyModel::invalidate);
}
