import QtQml 2.15

// Stands in for the product's extension until it lands.
QtObject {
}
