// The turning rim: six blurred discs on a 500 × 500 canvas.
const DISCS: [number, number, string][] = [
  [250, 90, '#ff3b30'],
  [390, 170, '#ff9500'],
  [390, 330, '#4cd964'],
  [250, 410, '#007aff'],
  [110, 330, '#5856d6'],
  [110, 170, '#ff2d55'],
]

const svg =
  '<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500" viewBox="0 0 500 500">' +
  '<filter id="b" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="60"/></filter>' +
  '<g filter="url(#b)">' +
  DISCS.map(([x, y, c]) => `<circle cx="${x}" cy="${y}" r="150" fill="${c}"/>`).join('') +
  '</g></svg>'

export const glowImage = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`
