// "content/artifact.xml": the artifacts of the game. The profiles take their number from it (one
// enable switch and one upgrade level per artifact in every profile); the play field's artifact
// manager reads the same file, so that the two counts agree.
//
//   root           arti_qty = 7       green, orange, red, blue, violet, white, gold
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

int artifact_qty() { return 7; }

void build_artifact_file(content_tree& tree) { tree.add_int(tree.root(), "arti_qty", artifact_qty()); }
