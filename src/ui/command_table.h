// The commands of the menus, toolbars and accelerators, as the windows that
// bring commands of their own see the table that dispatches them (the main
// frame).
#pragma once

#include <QString>
#include <functional>
#include <utility>

// What a command's update rule reports for its menu entries and buttons.
struct CommandState {
    CommandState(bool enabled = true, bool checked = false, QString detail = {})
        : enabled(enabled), checked(checked), detail(std::move(detail)) {}
    bool enabled;
    bool checked;
    // Shown after the menu's own text: what the command would act on now
    // (the step that Undo takes back); empty: the menu's text alone.
    QString detail;
};

class ICommandTable {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<CommandState()>;

    virtual ~ICommandTable() = default;
    // A command without a handler stands disabled. Registering again replaces
    // the handler; an empty rule means enabled and not checked.
    virtual void RegisterCommand(int id, Handler handler, UpdateRule rule = {}) = 0;
    // Brings every menu entry, button and accelerator up to date.
    virtual void UpdateCommandUi() = 0;
};
