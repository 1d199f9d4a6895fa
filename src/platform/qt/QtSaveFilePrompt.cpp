// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "platform/qt/QtSaveFilePrompt.h"

#include <QFileDialog>

namespace platform {

QtSaveFilePrompt::QtSaveFilePrompt(QWidget* parent) : parent_(parent) {}

QtSaveFilePrompt::~QtSaveFilePrompt()
{
    // The parent may have deleted it already; QPointer is then null.
    delete dialog_.data();
}

QFileDialog* QtSaveFilePrompt::dialog() const
{
    return dialog_.data();
}

std::optional<QString> QtSaveFilePrompt::askSavePath(const SaveFileRequest& request)
{
    // The dialog is made only on first use and kept afterwards, so the next prompt opens where the
    // last one ended; if the parent deleted it, the QPointer is null and a fresh one is made.
    if (!dialog_) {
        dialog_ = new QFileDialog(parent_);
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setSizeGripEnabled(true);
    }
    dialog_->setWindowTitle(request.title);
    dialog_->setDefaultSuffix(request.defaultSuffix);
    // The request asks for confirmation, while Qt's option turns it off, hence the negation.
    dialog_->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog_->selectFile(request.fileName);

    if (dialog_->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog_->selectedFiles();
    // An accepted dialog with no selection is treated like a cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace platform
