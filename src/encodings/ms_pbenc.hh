#pragma once
// The single entry to the pseudo-Boolean encodings: encode_atmost_pb writes
// sum(weights_i * lits_i) <= k into an emptied clause set with the encoding
// named by its code.
#include <vector>

#include "clset/weights.hh"
#include "encodings/card_common.hh"
#include "encodings/pbbdd.hh"
#include "encodings/pbseqc.hh"
#include "encodings/pbsort.hh"
#include "encodings/warners.hh"
#include "encodings/warnersoptenc.hh"
#include "clset/tool_abort.hh"

enum PB_CNF_Encodings {
  PB_BDD = 1,
  PB_SORTN = 2,
  PB_WARNERS = 3,
  PB_WARNERS_OPT_EQUIV = 4,
  PB_WARNERS_OPT = 5,
  PB_SEQC = 6,
};

// The code of the call under way, and after a call that of the last one.
extern int currentEnc;

// Weights are positive; entries of weight 0 never count and are dropped
// before any encoder sees them. lits and weights are left unchanged.
template <class IDM, class CS, class LV>
void encode_atmost_pb(IDM& ids, CS& out, LV& lits, std::vector<long long>& weights, long long k,
                      PB_CNF_Encodings enc) {
  out.clear();
  switch (enc) {
    case PB_BDD:
    case PB_SORTN:
    case PB_WARNERS:
    case PB_WARNERS_OPT_EQUIV:
    case PB_WARNERS_OPT:
    case PB_SEQC:
      currentEnc = enc;
      break;
    default:
      tool_abort("Unimplemented CNF PB encoding option");
  }
  if (enc == PB_WARNERS_OPT_EQUIV || enc == PB_WARNERS_OPT) WarnersOptEnc::use_equiv = enc == PB_WARNERS_OPT_EQUIV;
  if (k < 0) {
    CommonCard::encode_false(out);
    return;
  }
  LV L;
  std::vector<long long> C;
  for (size_t i = 0; i < lits.size(); ++i) {
    if (weights[i] == 0) continue;
    L.push_back(lits[i]);
    C.push_back(weights[i]);
  }
  switch (enc) {
    case PB_BDD: {
      std::vector<long long> bl(L.begin(), L.end());
      PBBDDs::encode(ids, out, bl, C, k);
      break;
    }
    case PB_SORTN: {
      long long fv = 0, tv = 0;
      PBSortingNetworks::falsevar = &fv;
      PBSortingNetworks::truevar = &tv;
      if (!C.empty()) {
        const long long total = sum_weights(C);
        if (k == 0) {
          CommonCard::encode_atmost0(ids, out, L);
        } else if (k < total) {
          LV neg;
          for (auto l : L) neg.push_back(-l);
          long long kk = total - k;
          PBSortingNetworks::encode_atleastN(ids, out, C, neg, kk, *PBSortingNetworks::falsevar,
                                             *PBSortingNetworks::truevar);
        }
      }
      PBSortingNetworks::falsevar = nullptr;
      PBSortingNetworks::truevar = nullptr;
      break;
    }
    case PB_WARNERS:
      if (!WarnersEnc::normalize(ids, out, L, C, k)) WarnersEnc::trans(ids, out, L, C, k);
      break;
    case PB_SEQC:
      if (!PBSequentialWeightedCounters::normalize(ids, out, L, C, k))
        PBSequentialWeightedCounters::trans(ids, out, L, C, k);
      break;
    default:  // the optimised adder, with or without equivalences
      WarnersOptEnc::encode_atmostN(ids, out, L, C, k);
      break;
  }
}
