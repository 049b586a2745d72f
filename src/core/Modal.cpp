#include "core/Modal.h"

#include "platform/ProgramFolder.h"

#include <QDialog>

namespace core {

namespace {
ModalDriver& driverSlot()
{
    static ModalDriver d;
    return d;
}
} // namespace

void setModalDriver(ModalDriver driver)
{
    driverSlot() = std::move(driver);
}

void clearModalDriver()
{
    driverSlot() = nullptr;
}

int runModal(QDialog& dialog)
{
    if (platform::isTestMode()) {
        dialog.setResult(QDialog::Rejected);
        // The driver may replace itself (a window opened from a window): keep this one alive.
        ModalDriver driver = driverSlot();
        if (driver)
            driver(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace core
