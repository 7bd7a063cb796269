#pragma once

#include <QAbstractItemView>
#include <QTest>

// A double-click on an item of a view as a user makes it: the first click presses the item, the
// second comes as the double-click (QTest's double-click alone brings no press before it).
inline void DoubleClickItem(QAbstractItemView* view, const QModelIndex& index) {
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}
