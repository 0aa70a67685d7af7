#pragma once

#include "screens/DesignedFields.h"
#include "screens/MaintenanceScreen.h"

struct WindowDesign;

// A maintenance window built from its design (WindowDesign): settings, tab
// strip with its list tab, count line and fields. The window's own class
// adds what it does its own way: its checks, what a clear sets off.
class DesignedMaintenance : public MaintenanceScreen {
    Q_OBJECT
public:
    Frame frame() const override;

protected:
    // The design of that name, which must be a maintenance window's.
    explicit DesignedMaintenance(const QString &window);

    void BindPickLists() override;
    // What a clear sets off once every field is empty.
    virtual void fieldsCleared() {}
    const DesignedFields &designed() const { return fields_; }

private:
    const WindowDesign &design_;
    DesignedFields fields_;
};
