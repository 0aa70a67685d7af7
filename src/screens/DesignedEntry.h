#pragma once

#include "screens/DesignedFields.h"
#include "screens/EntryScreen.h"

struct WindowDesign;

// An entry window built from its design (WindowDesign): settings, frames
// and fields. The window's own class adds its checks and what a clear sets
// off.
class DesignedEntry : public EntryScreen {
    Q_OBJECT
public:
    Frame frame() const override;

protected:
    // The design of that name, which must be an entry window's.
    explicit DesignedEntry(const QString &window);

    // What a clear sets off once every field is empty.
    virtual void fieldsCleared() {}
    const DesignedFields &designed() const { return fields_; }

private:
    const WindowDesign &design_;
    DesignedFields fields_;
};
