// Node's own fetch() cannot read the wasm file by its path; without it the runtime reads the file.
var fetch = undefined;
