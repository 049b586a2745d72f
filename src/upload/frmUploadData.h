#pragma once

// "Upload Data": the rows of one entity the user sends to the web site's database. Opened by Connect
// of the upload settings dialog once the FTP site and the site database were both reached.

#include "selection/ReviewWindow.h"

class frmUploadData : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmUploadData(QWidget* parent = nullptr);
    ~frmUploadData() override;

    QString MenuItemName() const override { return QStringLiteral("Upload Data"); }
};
