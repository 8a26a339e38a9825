// Shorthands of the state visitors: a field goes in under its own name.
#pragma once
#include "Scene/Battle/battle_StateHash.h"

#define KS_VISIT(kind, field) v.kind(#field, field)
#define KS_VISIT_ARRAY(kind, field) v.kind(#field, field, sizeof field / sizeof field[0])
#define KS_VISIT_NAME(field) v.Name(#field, field.text, sizeof field.text)
#define KS_VISIT_REF(field) v.Object(#field, field.Get())
#define KS_VISIT_CODE(field) v.Code(#field, field, script)
