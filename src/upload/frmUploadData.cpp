#include "upload/frmUploadData.h"

frmUploadData::frmUploadData(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmUploadData"), QStringLiteral("Upload Data"), QStringLiteral("Export"), parent)
{
}

frmUploadData::~frmUploadData() = default;
