#pragma once

// Taking a page view down. A view's controller is a member, so it is gone before the
// QWidget base deletes the child controls; hiding them on the way (an edit losing the
// focus commits its text) would otherwise call into the controller that no longer is.

#include <QWidget>

namespace quillora::ui {

// Cuts every connection from the view's child controls to the view.
inline void DisconnectChildren(QWidget* view) {
    for (QObject* child : view->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, view, nullptr);
}

}  // namespace quillora::ui
