#pragma once

// Installs the QMessageBox / QInputDialog / QColorDialog presenters and the widgets host screen.
// Programs with windows call it once after creating their QApplication.
namespace platform::ui {
void installWidgetDialogs();
}
