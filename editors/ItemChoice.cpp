#include "editors/ItemChoice.h"

#include <QEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Tells a click of the item already chosen from one that chooses an item:
// the press of the latter moves the selection before the click is known.
class TChoiceWatch : public QObject {
public:
    TChoiceWatch(QAbstractItemView* view, std::function<void()> chosen)
        : QObject(view), chosen_(std::move(chosen)) {
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this] {
            if (!pressChose_) chosen_();
        });
    }
    void selectionMoved() {
        pressChose_ = true;
        chosen_();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) pressChose_ = false;
        return false;
    }

private:
    std::function<void()> chosen_;
    bool pressChose_ = false;  // since the last press, the selection moved
};

}  // namespace

void OnItemChosen(QAbstractItemView* view, std::function<void()> chosen) {
    auto* watch = new TChoiceWatch(view, std::move(chosen));
    if (auto* list = qobject_cast<QListWidget*>(view))
        QObject::connect(list, &QListWidget::itemSelectionChanged, watch, &TChoiceWatch::selectionMoved);
    else if (auto* tree = qobject_cast<QTreeWidget*>(view))
        QObject::connect(tree, &QTreeWidget::itemSelectionChanged, watch, &TChoiceWatch::selectionMoved);
}
