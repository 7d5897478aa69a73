import QtQuick 2.15

// The labelled text field with title and field on one line.
GenericFormInputTextField {
}
