// WidgetDialogs
