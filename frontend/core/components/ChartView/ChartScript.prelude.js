.pragma library
// Chart.js loaded as a CommonJS module into a QML script: without window and document it
// selects its basic platform, which draws on any 2D context it is given.
var module = { exports: {} };
var exports = module.exports;
