
var Chart = module.exports;
